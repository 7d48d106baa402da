#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

#include <cmath>

namespace testsupport {

// A real WAV file: 16-bit mono PCM at 8 kHz, a 440 Hz tone of the length
// given.
inline QByteArray waveFile(int milliseconds) {
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), data.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav += "RIFF";
    u32(quint32(36 + data.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(quint32(data.size()));
    return wav + data;
}

// Makes this process see no sound server, wherever it runs: the sound
// system's client reads where its server is from here when it first
// connects, so call it before the first player is made.
inline void hideSoundServer() {
    qputenv("PULSE_SERVER", "unix:/nonexistent/no-sound-server");
}

} // namespace testsupport
