#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The bytes of one request to a titled window and of its answer. Numbers are unsigned 32-bit little-endian; a
// text travels in CP932 with one NUL after it, laid out as the Windows COPYDATASTRUCT was.
namespace WindowWire {

enum Operation : quint32 { DeliverText = 1, Activate = 2, IsForeground = 3 };

// Nothing larger is read or sent, header included.
constexpr qsizetype MaxRequest = qsizetype{64} * 1024;
constexpr qsizetype AnswerSize = 4;

// Empty when the text does not fit into MaxRequest.
QByteArray textRequest(QStringView text);
QByteArray request(Operation operation);
QByteArray answer(quint32 value);

struct Request
{
    Operation operation = DeliverText;
    QString text;
};

enum class Status { Incomplete, Complete, Malformed };

// Reads what has arrived so far. Malformed: an unknown operation, cbData 0 or too large, a text not ending in NUL,
// or bytes after the request.
Status parse(QByteArrayView bytes, Request *request);

} // namespace WindowWire
