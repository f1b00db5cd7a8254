// The sample database the demo opens with no set-up: a SQLite file made on first start from
// the SQL script bundled with the program.
#pragma once

#include <QString>
#include <QStringList>

namespace dravel::demo {

// The statements of a script: split at semicolons outside quotes and comments, trimmed, empty
// ones left out.
QStringList SplitSqlScript(const QString& script);

// Makes the database at `path` from the bundled script unless the file is there already.
// The file is built under another name and renamed when complete, so that a failed run never
// leaves a half-made database behind. Returns an empty text on success, else the reason.
QString EnsureSampleDatabase(const QString& path);

// The bundled script.
QString SampleScript();

}  // namespace dravel::demo
