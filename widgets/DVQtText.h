// The one place where the model's texts (std::string, UTF-8) become the views' texts and back.
#pragma once

#include <QString>
#include <string>

namespace dravel {

inline std::string Std(const QString& text) {
  return text.toStdString();
}

inline QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace dravel
