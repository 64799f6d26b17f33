/*
 * Turns JPEG bytes into an RGB image, row by row through libjpeg. Errors inside the library leave
 * by longjmp to one place that frees the decoder and returns a null image.
 */
#include "ui/dialogs/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// The manager must stay the first member, because onError casts the library's pointer to it back
// to the whole struct.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg's own handler ends the process, and this function may not return to the library.
[[noreturn]] void onError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

} // namespace

QImage DecodeJpeg(const QByteArray& bytes) {
  if (bytes.isEmpty())
    return {};
  jpeg_decompress_struct info{};
  ErrorJump error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = onError;
  // The image lives outside the jump so a failure can hand back nothing.
  static thread_local QImage image;
  image = QImage();
  // Set before the decoder is created, since creation can fail too; the zeroed info can then still
  // be destroyed.
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB888);
  // Rows are fetched through scanLine because QImage pads each row to a multiple of 4 bytes.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  QImage decoded = image;
  image = QImage();
  return decoded;
}
