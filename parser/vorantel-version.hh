#ifndef VORANTEL_VERSION_HH
#define VORANTEL_VERSION_HH

#include <string>

// A language version major.minor.patch, with an optional fourth part that
// takes no part in comparing or printing.
class Vorantel_version
{
public:
  Vorantel_version (int major, int minor, int patch)
    : major_ (major), minor_ (minor), patch_ (patch)
  {
  }
  // An invalid version when TEXT is none.
  explicit Vorantel_version (std::string const &text);

  explicit operator bool () const { return major_ >= 0; }
  // 0 when either is invalid.
  static int compare (Vorantel_version const &a, Vorantel_version const &b);
  std::string to_string () const;

private:
  int major_ = -1;
  int minor_ = 0;
  int patch_ = 0;
  std::string extra_;
};

// The oldest input version accepted.
extern Vorantel_version const oldest_version;

// True for a version within the accepted range; otherwise reports why.
bool is_valid_version (std::string const &text);

#endif // VORANTEL_VERSION_HH
