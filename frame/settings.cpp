/*
 * Looks up one deployment value, trying the environment, then the INI file, then the caller's
 * default.
 */
#include "frame/settings.h"

#include <QDir>
#include <QSettings>
#include <cctype>
#include <cstdlib>

namespace qk::frame {

std::string Setting(const std::string& key, const std::string& defaultValue) {
    std::string env = "QUIRMAK_";
    // "database/user_name" becomes QUIRMAK_DATABASE_USER_NAME.
    for (char c : key) env += (c == '/' || c == '.') ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    // A variable that is set but empty still wins over the file and the default.
    if (const char* v = std::getenv(env.c_str())) return v;
    QString path = QString::fromLocal8Bit(qgetenv("QUIRMAK_SETTINGS"));
    if (path.isEmpty()) path = QDir::homePath() + "/.config/Quirmak/quirmak.ini";
    QSettings ini(path, QSettings::IniFormat);
    const QVariant v = ini.value(QString::fromStdString(key));
    return v.isValid() ? v.toString().toStdString() : defaultValue;
}

} // namespace qk::frame
