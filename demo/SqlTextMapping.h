// Editor text and parser text. The editor holds LF line breaks; the parser reads CR LF text, as
// typed in the designer, and reports positions as byte offsets of its UTF-8 text. These
// functions carry text one way and positions the other.
#pragma once

#include <QString>

namespace dravel::demo {

// The editor's text with every line break (LF, CR or CR LF) written as CR LF.
QString ParserTextOf(const QString& editorText);

// The editor's text of the generated text: CR LF (and lone CR) as LF.
QString EditorTextOf(const QString& parserText);

// The character range of the editor text that a range of bytes of ParserTextOf(editorText) in
// UTF-8 covers; offsets are 0-based, and a range out of the text is clamped to it.
struct TEditorRange {
  int Start = 0;
  int Length = 0;
};
TEditorRange EditorRangeOfBytes(const QString& editorText, int byteStart, int byteLength);

}  // namespace dravel::demo
