/*
 * Reads the connections file line by line into TDemoConnection entries, with one numbered problem
 * text for each line or value left out. Read splits the file into lines and feeds each to a
 * TReader, whose state decides where key=value lines go. Before any section they are reported;
 * after a rejected section they are dropped; otherwise they set fields of the connection pushed
 * last. Section names are percent-decoded and must be unique.
 */
#include "ConnectionsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace dravel::demo {

namespace {

// libpq's own words: any other text would be passed on into its connection options.
const QStringList kSslModes = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

QString Unquoted(QString value) {
  value = value.trimmed();
  // Quotes are removed only in pairs: "\"db\"" gives db, while a lone quote stays as it is.
  if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
    value = value.mid(1, value.size() - 2);
  return value;
}

class TReader {
 public:
  explicit TReader(TConnectionsFile& file) : file_(file) {}

  void Line(int number, const QString& raw) {
    line_ = number;
    const QString text = raw.trimmed();
    if (text.isEmpty() || text.startsWith(';') || text.startsWith('#')) return;
    if (text.startsWith('[')) {
      Section(text);
      return;
    }
    const int equals = text.indexOf('=');
    if (equals < 0) {
      Problem(QString("\"%1\" is no key=value line and is skipped.").arg(text));
      return;
    }
    // Lines of a rejected section are dropped silently, since its header line was already
    // reported.
    if (state_ == sSkipped) return;
    // Keys are case-insensitive: "Host" and "host" are the same key.
    const QString key = text.left(equals).trimmed().toLower();
    if (state_ == sNone) {
      Problem(QString("\"%1\" stands before the first [section] and is skipped.").arg(key));
      return;
    }
    Value(key, Unquoted(text.mid(equals + 1)));
  }

 private:
  enum TState { sNone, sConnection, sSkipped };

  void Section(const QString& text) {
    // Set first, so each early return below leaves the section's lines dropped.
    state_ = sSkipped;
    if (!text.endsWith(']')) {
      Problem(QString("\"%1\" is no [section] line; the section is skipped.").arg(text));
      return;
    }
    // As QSettings writes a name with blanks or other signs: %20 and the like.
    const QString name =
        QUrl::fromPercentEncoding(text.mid(1, text.size() - 2).trimmed().toUtf8()).trimmed();
    if (name.isEmpty()) {
      Problem("a section without a name is skipped.");
      return;
    }
    // A repeated name is rejected, and the first section with that name keeps its values.
    if (names_.contains(name)) {
      Problem(QString("a second section \"%1\" is skipped.").arg(name));
      return;
    }
    names_.insert(name);
    file_.Connections.push_back(TDemoConnection{name});
    state_ = sConnection;
  }

  void Value(const QString& key, const QString& value) {
    // back() always exists here: Value is only reached in sConnection, which is set just after a
    // push_back.
    TDemoConnection& c = file_.Connections.back();
    if (key == "host") {
      c.Host = value;
    } else if (key == "port") {
      bool ok = false;
      const int port = value.toInt(&ok);
      // For example "70000" or "abc" are turned down, and the port stays 5432 or an earlier valid
      // value.
      if (ok && port >= 1 && port <= 65535)
        c.Port = port;
      else
        Problem(QString("port \"%1\" is not a number from 1 to 65535; %2 is used.")
                    .arg(value)
                    .arg(c.Port));
    } else if (key == "database") {
      c.Database = value;
    } else if (key == "user") {
      c.User = value;
    } else if (key == "sslmode") {
      // The match is exact and case-sensitive, so "Require" is turned down.
      if (kSslModes.contains(value))
        c.SslMode = value;
      else
        Problem(QString("sslmode \"%1\" is not one of %2; libpq's default is used.")
                    .arg(value, kSslModes.join(", ")));
    } else if (key == "password") {
      Problem(
          "a password is never read from this file; libpq finds it in PGPASSWORD or "
          "~/.pgpass, or the demo asks for it.");
    } else {
      Problem(QString("the key \"%1\" is not known and is skipped.").arg(key));
    }
  }

  void Problem(const QString& text) {
    file_.Problems << QString("line %1: %2").arg(line_).arg(text);
  }

  TConnectionsFile& file_;
  TState state_ = sNone;
  int line_ = 0;
  QSet<QString> names_;
};

}  // namespace

TConnectionsFile TConnectionsFile::Read(const QString& path) {
  TConnectionsFile result;
  // An empty path, a missing file or a directory gives an empty result with no problems.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.Problems << QString("the file cannot be read: %1").arg(file.errorString());
    return result;
  }
  TReader reader(result);
  // Lines are split on '\n' only; a trailing '\r' is removed by the trimming in Line, and
  // numbering starts at 1.
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  for (int i = 0; i < lines.size(); ++i) reader.Line(i + 1, lines[i]);
  return result;
}

std::vector<TDemoConnection> ReadConnectionsFile(const QString& path) {
  return TConnectionsFile::Read(path).Connections;
}

}  // namespace dravel::demo
