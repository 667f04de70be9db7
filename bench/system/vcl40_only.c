/* The yardstick for the tool's start: a C program that does nothing but is
   linked with vcl40, so that starting it maps vcl40 and what vcl40 needs. */
int main(void) { return 0; }
