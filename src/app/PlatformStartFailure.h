#pragma once

// Qt ends a program whose platform cannot start, with no display to answer, by abort(): a core
// dump and a hint to reinstall. While one of these lives, that end is status 1 and a line that
// says what is missing, followed by Qt's own lines on what it tried. Qt's other messages are held
// while it starts and passed on as before once it has.
class PlatformStartFailure {
public:
    PlatformStartFailure();
    ~PlatformStartFailure();
    PlatformStartFailure(const PlatformStartFailure&) = delete;
    PlatformStartFailure& operator=(const PlatformStartFailure&) = delete;
};
