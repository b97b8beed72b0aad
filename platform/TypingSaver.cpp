/*
 * A single-shot timer calls the save function once quietMs pass without edits; edited() restarts
 * that wait and cancel() stops it.
 */
#include "platform/TypingSaver.h"

TypingSaver::TypingSaver(std::function<void()> save, int quietMs, QObject *parent)
    : QObject(parent), m_save(std::move(save))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(quietMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_save(); });
}

void TypingSaver::edited()
{
    m_timer.start();
}

void TypingSaver::cancel()
{
    m_timer.stop();
}
