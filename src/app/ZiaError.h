#pragma once
// Errors meant for the user travel as exceptions whose text is the decimal
// code, "|" and the message ("3525|Incorrect test imported").  The main
// window's handler splits them again.  A refused lock is not an error to show:
// it ends the operation through ZiaAbort, which no handler displays.
#include <stdexcept>
#include <string>

class ZiaError : public std::runtime_error {
public:
    // code 0: an error without a number (shown as "Error : " and the text).
    ZiaError(int code, const std::string& message)
        : std::runtime_error(code > 0 ? std::to_string(code) + "|" + message : message),
          Code(code),
          Message(message)
    {}
    int Code;
    std::string Message;
};

// Input/output errors carry their code the same way; a separate type lets
// callers that only care about file trouble catch just these.
class ZiaIOError : public ZiaError {
public:
    using ZiaError::ZiaError;
};

// The silent abort: the user declined to retry a lock, or cancelled.
class ZiaAbort : public std::exception {
public:
    explicit ZiaAbort(int code = 0) : Code(code) {}
    const char* what() const noexcept override { return "Operation aborted"; }
    int Code;
};

// Splits an exception text of the form "code|message" (code may be absent).
struct ZiaErrorText {
    int Code = 0;
    std::string Message;
};
ZiaErrorText SplitErrorText(const std::string& text);
