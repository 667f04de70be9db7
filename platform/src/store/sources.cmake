# Sources of the store area of vcl40.
