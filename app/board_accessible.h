#pragma once
// How the main window shows itself to a screen reader: picMain as the game
// board with its spoken description, and a client area that offers only the
// controls that are shown.

#include <QAccessible>
#include <QString>

namespace app {

class PicMain;

// Makes picMain and the client area use the interfaces below; once per run.
void InstallBoardAccessibility();

// Sets what the board tells a screen reader and has it spoken: picMain sends
// a description change, also when the text is the same as before.
void AnnounceBoard(PicMain& picMain, const QString& description);

// The event that AnnounceBoard sends.
constexpr QAccessible::Event BoardChangedEvent = QAccessible::DescriptionChanged;

// The board's accessible name and role.
inline const QString BoardName = QStringLiteral("Speelbord");
constexpr QAccessible::Role BoardRole = QAccessible::Canvas;

}  // namespace app
