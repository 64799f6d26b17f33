// A module without the download module's entry point.
extern "C" int quillora_test_empty_module() {
  return 0;
}
