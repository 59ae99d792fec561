/*
 * Notes each variable's former state before changing it, and undoes the changes when the object is
 * destroyed.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

// Sets or removes environment variables for one scope, and puts them back after.
class EnvironmentScope {
public:
    EnvironmentScope() = default;
    ~EnvironmentScope()
    {
        // Goes backwards so that a variable set twice ends with its oldest value, which was saved
        // first.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    // A null `value` removes the variable.
    void set(const char* name, const QString& value)
    {
        // Keeps an unset variable apart from an empty one, since qgetenv returns an empty array
        // for both.
        m_saved.emplace_back(QByteArray(name), qEnvironmentVariableIsSet(name)
                                                   ? std::optional<QByteArray>(qgetenv(name))
                                                   : std::nullopt);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};
