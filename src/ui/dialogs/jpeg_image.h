#pragma once

#include <QByteArray>
#include <QImage>

// Decodes JPEG bytes with libjpeg; a null image when they are not a JPEG.
QImage DecodeJpeg(const QByteArray& bytes);
