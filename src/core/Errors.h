#pragma once
// The program's failures. Every error is an exception carrying the message the user sees;
// the application object shows it in the standard error box when it leaves an event handler.

#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// A list position outside the list: "List index out of bounds (%d)".
class EListError : public Exception {
public:
    explicit EListError(qsizetype index);
};

// A text that does not convert to a number or a date-time.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError InvalidInteger(const QString& text);
    static EConvertError InvalidDateTime(const QString& text);
};

// A file that exists but cannot be opened for reading.
class EFOpenError : public Exception {
public:
    EFOpenError(const QString& path, const QString& systemError);
};

// A file that cannot be created for writing.
class EFCreateError : public Exception {
public:
    EFCreateError(const QString& path, const QString& systemError);
};

// A file read to its end whose bytes were not all text: a NUL character with text after it,
// or bytes that are not text in the file's charset. The path and the 1-based line are named.
class EFReadError : public Exception {
public:
    static EFReadError NulCharacter(const QString& path, qsizetype line);
    static EFReadError Undecodable(const QString& path, qsizetype line, const QString& charset);

private:
    using Exception::Exception;
};

// Writing failed part-way.
class EWriteError : public Exception {
public:
    EWriteError();
};

// The autostart store holds something unreadable or refuses a write.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
    static ERegistryException InvalidDataType(const QString& name);
    static ERegistryException FailedToSetData(const QString& name);
};

// The text of the standard error box: the message, with a full stop appended when its last
// character's code is above that of ".".
QString ErrorBoxText(const QString& message);
