// Stands in for libcurl under its runtime name and holds none of its functions.
extern "C" int pelmoraFakeCurl() { return 0; }
