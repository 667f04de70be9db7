# Sources of the controls area of vcl40.
