/*
 * Builds the message of each error kind declared in the header. Every constructor and named
 * factory formats its text with QString::arg and passes it to Exception, which keeps the message
 * and a UTF-8 copy for what(). ErrorBoxText finishes a message for the error box.
 */
#include "core/Errors.h"

// FUtf8 is built from FMessage, so this relies on FMessage being declared before FUtf8. what()
// returns a pointer into FUtf8 that stays valid as long as the exception does.
Exception::Exception(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}

EListError::EListError(qsizetype index)
    : Exception(QStringLiteral("List index out of bounds (%1)").arg(index)) {}

EConvertError EConvertError::InvalidInteger(const QString& text) {
    return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

EConvertError EConvertError::InvalidDateTime(const QString& text) {
    return EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

EFOpenError::EFOpenError(const QString& path, const QString& systemError)
    : Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, systemError)) {}

EFCreateError::EFCreateError(const QString& path, const QString& systemError)
    : Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, systemError)) {}

EFReadError EFReadError::NulCharacter(const QString& path, qsizetype line) {
    return EFReadError(
        QStringLiteral(
            "File \"%1\" holds a NUL character in line %2; the text after it was not read")
            .arg(path)
            .arg(line));
}

EFReadError EFReadError::Undecodable(const QString& path, qsizetype line, const QString& charset) {
    // The first arg(path, charset) fills %1 and %2, and the later arg(line) fills the remaining
    // %3.
    return EFReadError(QStringLiteral("File \"%1\" holds bytes that are not %2 text in line %3; "
                                      "they were read as \"\uFFFD\"")
                           .arg(path, charset)
                           .arg(line));
}

EWriteError::EWriteError() : Exception(QStringLiteral("Stream write error")) {}

ERegistryException ERegistryException::InvalidDataType(const QString& name) {
    return ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

ERegistryException ERegistryException::FailedToSetData(const QString& name) {
    return ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

QString ErrorBoxText(const QString& message) {
    // A message ending in "." or "!" stays as it is, because neither character is above ".";
    // "Saved" becomes "Saved.". An empty message comes back empty.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
