/*
 * Builds what()'s bytes at construction.
 */
#include "system/apperror.h"

// Needs m_text declared before m_what, which reads it.
AppError::AppError(QString text)
    : m_text(std::move(text))
    , m_what(m_text.toUtf8())
{}

AppError::AppError(Diagnostic diagnostic)
    : m_what(std::move(diagnostic.what))
{}
