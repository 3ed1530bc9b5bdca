// Section/key text files: getters read one value per call (through the file
// layer, so the file may be an archive member); putters rewrite the disk file.
#pragma once

#include <cstdint>

int ko_io_get_string(const char* section, const char* key, char* buffer, int buffer_size,
                     const char* file_name);
int ko_io_get_int(const char* section, const char* key, int32_t* out, const char* file_name);
int ko_io_get_float(const char* section, const char* key, float* out, const char* file_name);

int ko_io_put_string(const char* section, const char* key, const char* value,
                     const char* file_name);
int ko_io_put_int(const char* section, const char* key, int32_t value, const char* file_name);
int ko_io_put_float(const char* section, const char* key, float value, const char* file_name);
