#pragma once

#include <QString>
#include <QTemporaryDir>

// A tiny file system of its own (tmpfs), to see what saving does when the disk is full. Mounting needs root, as CI
// has; elsewhere isMounted() is false and the test skips.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString whyNot() const { return m_whyNot; }
    // Takes up every byte that is left, so the next write fails.
    void fill() const;
    // Gives the room back.
    void free() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};
