#pragma once
// An objects block put through the objects tool: resaved (the bytes it writes back) and
// rendered (its picture) on a square graph of `side` pixels showing 0..worldMax both ways.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct TObjectsToolRun {
    QByteArray Resaved;
    QImage Picture;
};

inline void RunObjectsTool(const QByteArray &block, int side, double worldMax, TObjectsToolRun &run)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.obj"));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(block), block.size());
    }
    const QString s = QString::number(side), w = QString::number(worldMax);
    const QStringList window = {QStringLiteral("--size"), s, s, QStringLiteral("--world"),
                                QStringLiteral("0"), w, QStringLiteral("0"), w};
    for (const QString &command : {QStringLiteral("resave"), QStringLiteral("render")}) {
        const QString out = dir.filePath(command);
        QProcess tool;
        tool.start(QStringLiteral(JORVANE_OBJECTS_TOOL), QStringList{command, in, out} + window);
        ASSERT_TRUE(tool.waitForFinished(20000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (command == u"resave")
            run.Resaved = f.readAll();
        else
            run.Picture = QImage::fromData(f.readAll(), "PNG");
    }
}
