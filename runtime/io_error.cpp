// Messages of the I/O error codes.
#include "runtime/io_error.h"

namespace duduziv {

std::string io_error_message(int code) {
    switch (code) {
        case kFileNotFound:
            return "File not found";
        case kPathNotFound:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kAccessDenied:
            return "File access denied";
        case kShortRead:
            return "Read beyond end of file";
        case kShortWrite:
            return "Disk full";
        case kFileNotAssigned:
            return "File not assigned";
        case kFileNotOpen:
            return "File not open";
        default:
            return "I/O error " + std::to_string(code);
    }
}

std::string with_full_stop(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

IoError::IoError(int code) : std::runtime_error(io_error_message(code)), code_(code) {}

IoError::IoError(SysError error)
    : std::runtime_error(error.raw ? "I/O error " + std::to_string(error.code)
                                   : io_error_message(error.code)),
      code_(error.code),
      system_code_(error.system),
      not_regular_(error.not_regular) {}

}  // namespace duduziv
