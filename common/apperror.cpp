/*
 * Builds the UTF-8 copy up front, so what() points into bytes the error owns.
 */
#include "common/apperror.h"

AppError::AppError(QString text)
    : m_text(std::move(text))
    , m_what(m_text.toUtf8())
{}
