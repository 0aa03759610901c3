#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <exception>

// An error that ends the handler that raised it and is shown in the error box. An error
// that callers tell apart carries its kind (FileError, DictionaryError) and makes its text
// only when text() is asked for, where it is shown; any other is known by its text alone.
class AppError : public std::exception
{
public:
    explicit AppError(QString text);

    // What the user is told, without the closing full stop.
    virtual QString text() const { return m_text; }

    // For logs only: the text for an error known by its text, else its kind and code.
    const char *what() const noexcept override { return m_what.constData(); }

protected:
    // An error whose text() words its kind; `what` is what() tells.
    struct Diagnostic
    {
        QByteArray what;
    };
    explicit AppError(Diagnostic diagnostic);

private:
    QString m_text;
    QByteArray m_what;
};
