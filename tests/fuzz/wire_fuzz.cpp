#include "FuzzSupport.h"
#include "platform/WindowWire.h"

using namespace FuzzSupport;

// Any bytes from a peer are read without harm; a text that was read travels again the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WindowWire::Request request;
    const auto status = WindowWire::parse(QByteArrayView(data, qsizetype(size)), &request);
    if (status != WindowWire::Status::Complete || request.operation != WindowWire::DeliverText)
        return 0;
    const QByteArray again = WindowWire::textRequest(request.text);
    check(!again.isEmpty(), "a text that arrived fits again");
    WindowWire::Request back;
    check(WindowWire::parse(again, &back) == WindowWire::Status::Complete, "a sent text reads");
    check(back.text == request.text && back.operation == WindowWire::DeliverText, "a sent text reads the same");
    return 0;
}
