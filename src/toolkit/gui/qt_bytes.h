#pragma once
// The controls keep their texts as bytes (UTF-8 as received); Qt's widgets take QStrings.

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

inline QString FromBytes(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

inline QColor ToColor(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFFu)); }
