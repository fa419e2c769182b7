// A host of the installed library: engraves one file, prints the log and
// the files it received.
#include <vorantel/apis.hh>

#include <fstream>
#include <iostream>
#include <sstream>

int
main (int argc, char **argv)
{
  if (argc != 2)
    return 2;
  std::ifstream in (argv[1]);
  std::stringstream text;
  text << in.rdbuf ();

  VoraEx::initialize (argv[0]);
  VoraEx::EngraveOptions options;
  options.log_callback = [] (const std::string &log) { std::cout << log; };
  options.output_callback = [] (const std::string &name,
                                const Buffer<unsigned char> &file) {
    std::string bytes (file.bytes->begin (), file.bytes->end ());
    bool svg = bytes.find ("<svg") != std::string::npos;
    std::cout << "\nreceived " << name << (svg ? " (SVG)" : "") << "\n";
  };
  options.midi_callback = options.output_callback;
  return VoraEx::engrave (text.str (), options);
}
