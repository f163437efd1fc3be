// error.h -- the run-time error that ends the program: number, text, and what it was about
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

enum ErrorCode : int16_t {
    ERR_OUT_OF_DATA = 4,
    ERR_ILLEGAL_FUNCTION_CALL = 5,
    ERR_OVERFLOW = 6,
    ERR_SUBSCRIPT_OUT_OF_RANGE = 9,
    ERR_DIVISION_BY_ZERO = 11,
    ERR_BAD_FILE_NUMBER = 52,
    ERR_FILE_NOT_FOUND = 53,
    ERR_FILE_ALREADY_OPEN = 55,
    ERR_DEVICE_IO = 57,
    ERR_DISK_FULL = 61,
    ERR_INPUT_PAST_END = 62,
    ERR_BAD_FILE_NAME = 64,
    ERR_TOO_MANY_FILES = 67,
    ERR_PERMISSION_DENIED = 70,
    ERR_PATH_FILE_ACCESS = 75,
    ERR_PATH_NOT_FOUND = 76,
};

// The text the error number stands for, as the player sees it.
const char* errorText(int code);

// Thrown by the system's modules; only a program's main catches it.
struct RuntimeError : std::runtime_error {
    int code;
    std::string subject; // a file name, or a table and index such as "shipIndex(26)"; may be empty

    RuntimeError(int code, std::string subject);
};

[[noreturn]] void raiseError(int code, std::string subject = {});
