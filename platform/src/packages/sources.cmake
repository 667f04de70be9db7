# Sources of the packages area of vcl40.
