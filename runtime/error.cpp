// error.cpp -- error texts and the run-time error type
#include "runtime/error.h"

// Turns an error number into a fixed text and builds the exception that carries it. raiseError
// throws a RuntimeError, whose constructor has describe join subject, text and number into the
// what() message.
const char* errorText(int code) {
    switch (code) {
    case ERR_OUT_OF_DATA:
        return "Out of DATA";
    case ERR_ILLEGAL_FUNCTION_CALL:
        return "Illegal function call";
    case ERR_OVERFLOW:
        return "Overflow";
    case ERR_SUBSCRIPT_OUT_OF_RANGE:
        return "Subscript out of range";
    case ERR_DIVISION_BY_ZERO:
        return "Division by zero";
    case ERR_BAD_FILE_NUMBER:
        return "Bad file name or number";
    case ERR_FILE_NOT_FOUND:
        return "File not found";
    case ERR_FILE_ALREADY_OPEN:
        return "File already open";
    case ERR_DEVICE_IO:
        return "Device I/O error";
    case ERR_DISK_FULL:
        return "Disk full";
    case ERR_INPUT_PAST_END:
        return "Input past end of file";
    case ERR_BAD_FILE_NAME:
        return "Bad file name";
    case ERR_TOO_MANY_FILES:
        return "Too many files";
    case ERR_PERMISSION_DENIED:
        return "Permission denied";
    case ERR_PATH_FILE_ACCESS:
        return "Path/File access error";
    case ERR_PATH_NOT_FOUND:
        return "Path not found";
    // Unknown numbers get a text too, so the result is never null and describe can append it
    // unchecked.
    default:
        return "Unprintable error";
    }
}

// For example, 53 with subject "A.DAT" gives "A.DAT: File not found (53)"; an empty subject drops
// the colon as well.
static std::string describe(int code, const std::string& subject) {
    std::string s = subject.empty() ? std::string() : subject + ": ";
    return s + errorText(code) + " (" + std::to_string(code) + ")";
}

// The base class is initialised before the members, so describe reads about before std::move hands
// it to subject.
RuntimeError::RuntimeError(int errorCode, std::string about)
    : std::runtime_error(describe(errorCode, about)), code(errorCode), subject(std::move(about)) {}

void raiseError(int code, std::string subject) {
    throw RuntimeError(code, std::move(subject));
}
