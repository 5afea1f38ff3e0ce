/*
 * Converts between the program's text conventions and Qt's: line breaks in both directions, colour
 * values with palette lookups for two system colours, and the program's pipe-separated file
 * filters into Qt's ";;" form. It also installs Qt's Italian base translation once per process.
 * The functions are independent; the only state is the translator kept after the first successful
 * install.
 */
#include "platform/qt/QtText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

#include <QPalette>
#include <QStringList>

namespace velcaro::qt {

// "\r\n" is replaced before a lone "\r", so a Windows break becomes one "\n", not two: both
// "a\r\nb" and "a\rb" give "a\nb".
QString Shown(const std::string& text) {
    QString s = ToQt(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string Typed(const QString& text) {
    // Turning "\r\n" into "\n" first keeps existing pairs from becoming "\r\r\n" in the second
    // step.
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQt(s);
}

QColor ResolveColor(ui::Color c, const QPalette& palette) {
    if (c == ui::clWindow)
        return palette.color(QPalette::Active, QPalette::Base);
    if (c == ui::clBtnFace)
        return palette.color(QPalette::Active, QPalette::Window);
    // Any other negative value has no RGB reading here and gives a default-constructed, invalid
    // QColor.
    if (c < 0)
        return {};
    // Otherwise the value is read as 0xRRGGBB: 0x102030 gives red 0x10, green 0x20 and blue 0x30.
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>(c & 0xFF));
}

QString QtFileFilter(const std::string& filter) {
    // The program's filter alternates descriptions and patterns: "desc|pat|desc|pat".
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList out;
    // Steps through description/pattern pairs. A trailing description without a pattern gets an
    // empty one, and an empty pair, as from a trailing "|", is dropped.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (desc.isEmpty() && pattern.isEmpty())
            continue;
        QString patterns = pattern;
        // Qt lists several patterns of one filter separated by spaces: "*.xls;*.xlsx" becomes
        // "*.xls *.xlsx".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows a bracket, or has no pattern to show, is kept as it is,
        // so patterns are never listed twice.
        if (desc.contains(QLatin1Char('(')) || patterns.isEmpty())
            out << desc;
        else
            out << desc + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

bool InstallItalianQtTexts() {
    static QTranslator* installed = nullptr; // lives as long as the application
    // The static makes later calls return at once. It stays null after a failed load, so the next
    // call tries again.
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The unique_ptr releases ownership only after a successful load; a failed load frees the
    // translator.
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

} // namespace velcaro::qt
