# Sources of the forms area of vcl40.
