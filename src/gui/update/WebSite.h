#pragma once

#include <QUrl>

// The author's web site and address, set when the program is built.
namespace WebSite {
QUrl page(const QString &path);  // a page of the author's web server
QUrl faqPage();
QString authorEmail();
} // namespace WebSite
