// The public interface of libvorantel: start the library once, then
// engrave one source text per call.  Standard headers only.
#ifndef VORA_APIS_HH
#define VORA_APIS_HH

#include <functional>
#include <memory>
#include <string>
#include <vector>

#define VORA_EXPORT __attribute__ ((visibility ("default")))

// Bytes handed to the host.  Copies share the vector.
template <class T> struct Buffer
{
  std::shared_ptr<std::vector<T> > bytes;
};

namespace VoraEx
{
using File_callback = std::function<void (const std::string &file_name,
                                          const Buffer<unsigned char> &bytes)>;

struct EngraveOptions
{
  std::vector<std::string> include_dirs;
  std::function<void (const std::string &log)> log_callback;
  File_callback output_callback;
  File_callback midi_callback;

  VORA_EXPORT ~EngraveOptions ();
};

// Once per process, with the host's program path.
VORA_EXPORT void initialize (const std::string &argv0);

// One source text; returns 0 when no error was found.
VORA_EXPORT int engrave (const std::string &source,
                         const EngraveOptions &options);

// The options of the current or last engrave call.
VORA_EXPORT extern EngraveOptions options_;
} // namespace VoraEx

#endif
