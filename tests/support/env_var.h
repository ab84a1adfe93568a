#pragma once
// Sets (or, with no value, removes) an environment variable for one scope and
// puts the old value back:  EnvVar home("HOME", "/tmp/x");
#include <QByteArray>
#include <QtGlobal>

#include <optional>

class EnvVar {
public:
    EnvVar(const char* name, std::optional<QByteArray> value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        if (had_) old_ = qgetenv(name);
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    EnvVar(const char* name, const QByteArray& value) : EnvVar(name, std::optional<QByteArray>(value)) {}
    EnvVar(const char* name, const char* value)
        : EnvVar(name, value ? std::optional<QByteArray>(value) : std::nullopt) {}
    ~EnvVar() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};
