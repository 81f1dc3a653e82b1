#pragma once
// A window's control by its object name, as the window tests reach them; a
// missing control fails the test with its name instead of crashing it later.

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

template <typename T>
T* named_child(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

}  // namespace testing_support
