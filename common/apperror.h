#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error that ends the handler that raised it and is shown in the error box.
// The text is the one the user sees, without the closing full stop.
class AppError : public std::exception
{
public:
    explicit AppError(QString text);

    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_text;
    QByteArray m_what;
};
