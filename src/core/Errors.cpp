#include "core/Errors.h"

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

EWriteError::EWriteError() : Exception(QStringLiteral("Stream write error")) {}

ERegistryException ERegistryException::InvalidDataType(const QString& name) {
    return ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

ERegistryException ERegistryException::FailedToSetData(const QString& name) {
    return ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
