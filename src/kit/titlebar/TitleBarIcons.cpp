/*
 * Holds the theme-switch and web-site pictures as SVG text in fixed strings. The planet is put
 * together on each call from three fixed pieces, with the caller's colour placed between them. All
 * the pictures share a 1024-unit viewBox drawn at 64 by 64.
 */
#include "kit/titlebar/TitleBarIcons.h"

namespace titlebaricons {

// The sun's fill is written into the markup, so changing its colour means editing this string
// rather than passing a value.
const char *const kSunSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024" width="64" height="64">)"
    R"(<path fill-rule="evenodd" d="M752 512A240 240 0 1 0 272 512A240 240 0 1 0 752 512Z)"
    R"(M688 512A176 176 0 1 1 336 512A176 176 0 1 1 688 512Z)"
    R"(M832 544L976 544A32 32 0 0 0 976 480L832 480A32 32 0 0 0 832 544Z)"
    R"(M715.6 760.9L817.5 862.7A32 32 0 0 0 862.7 817.5L760.9 715.6A32 32 0 0 0 715.6 760.9Z)"
    R"(M480 832L480 976A32 32 0 0 0 544 976L544 832A32 32 0 0 0 480 832Z)"
    R"(M263.1 715.6L161.3 817.5A32 32 0 0 0 206.5 862.7L308.4 760.9A32 32 0 0 0 263.1 715.6Z)"
    R"(M192 480L48 480A32 32 0 0 0 48 544L192 544A32 32 0 0 0 192 480Z)"
    R"(M308.4 263.1L206.5 161.3A32 32 0 0 0 161.3 206.5L263.1 308.4A32 32 0 0 0 308.4 263.1Z)"
    R"(M544 192L544 48A32 32 0 0 0 480 48L480 192A32 32 0 0 0 544 192Z)"
    R"(M760.9 308.4L862.7 206.5A32 32 0 0 0 817.5 161.3L715.6 263.1A32 32 0 0 0 760.9 308.4Z" fill="#e5e5e5"/>)"
    R"(</svg>)";

const char *const kMoonSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024" width="64" height="64">)"
    R"(<path fill-rule="evenodd" d="M614.4 143.7A400 400 0 1 1 170.3 630.2A340 340 0 0 0 614.4 143.7Z)"
    R"(M725.5 247.6A336 336 0 1 1 283.8 731.4A404 404 0 0 0 725.5 247.6Z" fill="#515151"/>)"
    R"(</svg>)";

namespace {

// The colour goes between the pieces, into each path's fill.
const char *const kPlanetPiece1 =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024" width="64" height="64">)"
    R"(<path d="M888.4 586.6A420 420 0 1 1 710.9 206L675.3 256.7A358 358 0 1 0 826.6 581.2Z" fill=")";
// Closes the first path's fill attribute, then opens the second path and its fill; the evenodd
// rule cuts that path's second subpath out of its first.
const char *const kPlanetPiece2 =
    R"("/><path fill-rule="evenodd" d="M903 300A500 170 -30 1 1 37 800A500 170 -30 1 1 903 300Z)"
    R"(M851.1 330A440 110 -30 1 1 88.9 770A440 110 -30 1 1 851.1 330Z" fill=")";
const char *const kPlanetPiece3 = R"("/></svg>)";

}  // namespace

QString planetSvg(const QString &color)
{
    // The colour goes in verbatim and twice: planetSvg("#515151") ends the first path with
    // fill="#515151"/> and the second with fill="#515151"/></svg>.
    return QString::fromUtf8(kPlanetPiece1) + color + QString::fromUtf8(kPlanetPiece2) + color
           + QString::fromUtf8(kPlanetPiece3);
}

}  // namespace titlebaricons
