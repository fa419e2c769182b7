/*
 * Turns a stencil into SVG text and reads that text back with Python's XML parser, so that tests
 * can look at elements and attributes. render() walks the expression with a sink that calls the
 * Scheme output procedures and joins their strings. parse_svg() hands the document to
 * run_on_document(), which writes a temporary file, runs a shell command on it and collects what
 * the command prints.
 */
#include "svg-parse.hh"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "vora-guile.hh"

namespace
{
// Hands every command and leaf to the procedure of the same name in the
// back end module, as the paper outputter does, and collects the text.
class Svg_sink : public Stencil_sink
{
public:
  explicit Svg_sink (SCM module) : module_ (module) {}
  std::string text;
  void
  output (SCM expr) override
  {
    // The head of the expression names the procedure and the tail is its argument list. An unknown
    // name fails the test but lets the walk go on.
    SCM const var = scm_module_variable (module_, scm_car (expr));
    if (!scm_is_true (var))
      {
        ADD_FAILURE () << "no SVG procedure for " << vo_scm_write_string (expr);
        return;
      }
    SCM const r = scm_apply_0 (scm_variable_ref (var), scm_cdr (expr));
    if (scm_is_string (r))
      text += vo_scm2string (r);
  }

private:
  SCM module_;
};
} // namespace

std::string
render (Stencil const &s)
{
  Svg_sink sink (scm_c_eval_string ("(resolve-interface '(scm output-svg))"));
  interpret_stencil_expression (s.expr (), &sink, Offset (0, 0));
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\n"
         + sink.text + "</svg>\n";
}

std::string
run_on_document (std::string const &doc, std::string const &command,
                 bool *succeeded)
{
  *succeeded = false;
  char name[] = "/tmp/vo-svg-XXXXXX";
  int const fd = mkstemp (name);
  if (fd < 0)
    return "no temporary file";
  FILE *f = fdopen (fd, "w");
  fputs (doc.c_str (), f);
  // Closing flushes the buffered text, so the command started below finds the whole document in
  // the file.
  fclose (f);
  // Error output is joined to the normal output, so a failing command explains itself in the
  // returned text.
  std::string const cmd = command + " " + name + " 2>&1";
  std::string out;
  if (FILE *p = popen (cmd.c_str (), "r"))
    {
      char buf[4096];
      size_t n;
      while ((n = fread (buf, 1, sizeof buf, p)) > 0)
        out.append (buf, n);
      *succeeded = pclose (p) == 0;
    }
  unlink (name);
  return out;
}

std::string
parse_svg (std::string const &doc)
{
  std::string const script = "import sys, xml.etree.ElementTree as ET\n"
                             "try:\n"
                             "    root = ET.parse(sys.argv[1]).getroot()\n"
                             "except ET.ParseError as e:\n"
                             "    print('PARSE ERROR', e); sys.exit(0)\n"
                             "def show(e, depth):\n"
                             "    tag = e.tag.split('}')[-1]\n"
                             "    attrs = ' '.join('%s=%s' % kv for kv in "
                             "sorted(e.attrib.items()))\n"
                             "    print(depth, tag, attrs)\n"
                             "    for c in e: show(c, depth + 1)\n"
                             "show(root, 0)\n";
  // The script travels in the environment because its quotes and line breaks would otherwise need
  // escaping for the shell.
  setenv ("VO_SVG_SCRIPT", script.c_str (), 1);
  bool ok = false;
  std::string const out
    = run_on_document (doc, "python3 -c \"$VO_SVG_SCRIPT\"", &ok);
  // The script exits with 0 for a malformed document too, so "PARSE ERROR" comes through as output
  // and is not turned into "".
  return ok ? out : std::string ();
}
