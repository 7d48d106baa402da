#pragma once

// What platform::SoundPlayer and its program, soundplayer
// (SoundPlayerProgram.cpp), say to each other over the program's standard
// input and output, a line each. To it: one of the commands, a word alone;
// the end of its input ends it. From it: one of the reports, a word, with
// a text after a blank for some.

#include <QByteArray>
#include <QString>

namespace platform::soundlines {

// Commands.
inline constexpr char kPlay[] = "play";
inline constexpr char kPause[] = "pause";
inline constexpr char kStop[] = "stop";

// Reports. The first is kReady, or kUnavailable when the system has no
// media back end; the program ends after that one.
inline constexpr char kReady[] = "ready";
inline constexpr char kUnavailable[] = "unavailable";
inline constexpr char kUnplayable[] = "unplayable"; // why the file cannot be played
inline constexpr char kPlaying[] = "playing";
inline constexpr char kPaused[] = "paused";
inline constexpr char kStopped[] = "stopped";
inline constexpr char kNoOutput[] = "nooutput"; // why play found no output to send sound to
// How the output failed while the sound was in play; the program ends
// right after it.
inline constexpr char kOutputFailed[] = "outputfailed";

// A report with its text, the text's backslashes and line breaks escaped,
// ending in a line break.
inline QByteArray line(const char* word, const QString& text = QString()) {
    QByteArray out(word);
    if (!text.isEmpty()) {
        out += ' ';
        for (const char c : text.toUtf8()) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else
                out += c;
        }
    }
    return out + '\n';
}

struct Line {
    QByteArray word;
    QString text;
};

// A line as line() writes it, with or without its line break.
inline Line parse(QByteArray in) {
    if (in.endsWith('\n'))
        in.chop(1);
    const qsizetype blank = in.indexOf(' ');
    Line out{blank < 0 ? in : in.left(blank), QString()};
    if (blank < 0)
        return out;
    QByteArray text;
    for (qsizetype i = blank + 1; i < in.size(); ++i) {
        if (in[i] != '\\' || i + 1 == in.size()) {
            text += in[i];
            continue;
        }
        const char next = in[++i];
        text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    out.text = QString::fromUtf8(text);
    return out;
}

} // namespace platform::soundlines
