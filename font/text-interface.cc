/*
 * Turns markups into stencils: interpret_markup sends strings to interpret_string and applies the
 * procedure at the head of a markup command to the layout, the properties and the arguments. A
 * string has its white space and its replacement-alist keys substituted before a font sets it. The
 * nesting depth, the current text place, the table of known places and the replacement cache are
 * state shared by the whole file. The first two change inside dynwind contexts, so that a Scheme
 * throw puts them back, and reset_markup_state clears all four.
 */
#include "text-interface.hh"
#include "vora-guile-macros.hh"

#include "all-font-metrics.hh"
#include "entry-internal.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "font-select.hh"
#include "general-scheme.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "input.hh"
#include "international.hh"
#include "output-def.hh"
#include "program-option.hh"
#include "protected-scm.hh"
#include "stencil.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <string>
#include <unordered_map>
#include <vector>

namespace Vora
{
Scm_variable markup_command_signature (module, "markup-command-signature");
Scm_variable markup_list_function_p (module, "markup-list-function?");
Scm_variable markup_list_p (module, "markup-list?");
Scm_variable all_music_font_encodings (module, "all-music-font-encodings");
} // namespace Vora

namespace
{
// Counts the markup commands being applied, not strings. interpret_markup raises it before the
// call, and an unwind handler lowers it on a normal return and on a throw.
size_t markup_depth = 0;
// Null while no place is set. The object is not owned: interpret_markup may point this at a local
// variable, so the old pointer has to be back before that variable goes.
Diagnostics const *text_origin = nullptr;
// Markup list -> Input, weak in its keys; no table until the first entry.
Protected_scm markup_origins;

bool
has_markup_origins ()
{
  // An unbound value and the #f that a reset leaves both count as no table.
  SCM const t = markup_origins;
  return !SCM_UNBNDP (t) && scm_is_true (t);
}

// Table k holds the replacements whose key is k + 1 bytes long.
std::vector<std::unordered_map<std::string, std::string>> replacement_cache;
// The alist that the cache was built from, compared by identity in interpret_string. An alist must
// therefore not be altered in place once a text has used it, since the old tables would stay in
// use.
Protected_scm replacement_cache_alist_key;

void
markup_up_depth ()
{
  markup_depth++;
}

void
markup_down_depth (void *)
{
  markup_depth--;
}

void
restore_text_origin (void *saved)
{
  text_origin = static_cast<Diagnostics const *> (saved);
}

// Whether X can have a place of its own: a markup list, or a text.
bool
can_have_origin (SCM x)
{
  // The empty list is turned down: it is one shared object, so a place stored for it would hold
  // for every empty markup list.
  return scm_is_pair (x) || scm_is_string (x);
}

void
reset_markup_state ()
{
  markup_depth = 0;
  text_origin = nullptr;
  markup_origins = SCM_BOOL_F;
  replacement_cache.clear ();
  // The key has to go together with the cache. If the old alist stayed here, the next text using
  // it would find the key unchanged and work with the emptied tables.
  replacement_cache_alist_key = SCM_BOOL_F;
}

void
reset_init ()
{
  add_request_reset (reset_markup_state);
}

Scm_init_func_adder const reset_adder (reset_init);

SCM
chain_get (SCM chain, SCM key, SCM fallback)
{
  return vo_chain_assoc_get (key, chain, fallback, SCM_BOOL_F);
}

SCM
empty_stencil ()
{
  return Stencil ().smobbed_copy ();
}

void
rebuild_replacement_cache (SCM alist)
{
  replacement_cache.clear ();
  // Set before the list is checked, so that an improper or circular alist is turned down once and
  // not measured again for each string.
  replacement_cache_alist_key = alist;
  if (scm_ilength (alist) < 0)
    return;
  for (SCM s = alist; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM entry = scm_car (s);
      if (!scm_is_pair (entry) || !scm_is_string (scm_car (entry))
          || !scm_is_string (scm_cdr (entry)))
        continue;
      std::string const key = vo_scm2string (scm_car (entry));
      // An empty key would match at every position, and it has no table, since the tables start at
      // length 1.
      if (key.empty ())
        continue;
      if (replacement_cache.size () < key.size ())
        replacement_cache.resize (key.size ());
      // The key "abc" goes into table 2. When a key occurs twice in the alist the later entry
      // wins, unlike in an assoc lookup.
      replacement_cache[key.size () - 1][key] = vo_scm2string (scm_cdr (entry));
    }
}

// Replacement text is scanned again, so a value holding its own key
// grows the text; past this bound replacing stops.
size_t
growth_bound (size_t length)
{
  // A text of 10 bytes may grow to 1104 bytes; the constant part leaves short texts room for long
  // replacements.
  return 8 * length + 1024;
}

void
replace_special_characters (std::string &text)
{
  if (replacement_cache.empty () || text.empty ())
    return;
  size_t const bound = growth_bound (text.size ());
  for (size_t p = 0; p < text.size (); p++)
    {
      // Bytes 0x80 to 0xBF continue a UTF-8 character, so no match may begin at one.
      if ((static_cast<unsigned char> (text[p]) & 0xC0) == 0x80)
        continue;
      // Longer keys go first, so with the keys "a" and "ab" the text "ab" matches "ab". After a
      // replacement the loop goes on at the same position with the shorter keys, now looking at
      // the new text.
      for (size_t len = replacement_cache.size (); len >= 1; len--)
        {
          auto const &table = replacement_cache[len - 1];
          // Replacing happens at p, so the text never becomes shorter than p and this subtraction
          // cannot wrap, even when an empty replacement removes the rest of the text.
          if (table.empty () || text.size () - p < len)
            continue;
          auto found = table.find (text.substr (p, len));
          if (found == table.end ())
            continue;
          text.replace (p, len, found->second);
          if (text.size () > bound)
            {
              warning (_ ("replacement text grows without end; "
                          "replacing stops"));
              return;
            }
        }
    }
}

// Joins the features with commas: the list "smcp", "onum" gives "smcp,onum". Both #f and the empty
// list give an empty string; another value that is not a list, or an element that is not a string,
// raises a Scheme error.
std::string
features_string (SCM features)
{
  if (scm_is_false (features) || scm_is_null (features))
    return "";
  if (!scm_is_pair (features))
    scm_misc_error ("interpret_string",
                    "Expecting a list for font-features value", SCM_EOL);
  std::string result;
  for (SCM s = features; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM f = scm_car (s);
      if (!scm_is_string (f))
        scm_misc_error ("interpret_string",
                        "Found non-string in font-features list", SCM_EOL);
      if (!result.empty ())
        result += ",";
      result += vo_scm2string (f);
    }
  return result;
}

bool
is_c_space (unsigned char c)
{
  // The fixed set does not depend on the locale, and as all of it is ASCII, it cannot hit a byte
  // inside a longer UTF-8 character.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'
         || c == '\r';
}

// The option's limit: an integer in 32 bits, capped; 1024 otherwise.
unsigned long long
markup_depth_limit ()
{
  SCM option = get_option (vo_symbol2scm ("max-markup-depth"));
  long limit = 1024;
  if (scm_is_exact_integer (option) && scm_is_signed_integer (option, INT32_MIN,
                                                              INT32_MAX))
    limit = scm_to_long (option);
  // Both -1 and 100000 end up as 4096. A limit of 0 stays and refuses every command, while plain
  // strings are still set.
  if (limit < 0 || limit > max_markup_depth_cap)
    limit = max_markup_depth_cap;
  return static_cast<unsigned long long> (limit);
}

std::string
procedure_name (SCM proc)
{
  // An anonymous procedure has no symbol for its name and gets the fixed text below.
  SCM name = scm_procedure_p (proc) == SCM_BOOL_T ? scm_procedure_name (proc)
                                                  : SCM_BOOL_F;
  if (scm_is_symbol (name))
    return vo_symbol2string (name);
  return "#<procedure>";
}
} // namespace

size_t
Text_interface::markup_depth ()
{
  return ::markup_depth;
}

Diagnostics const *
Text_interface::text_origin ()
{
  return ::text_origin;
}

void
Text_interface::dynwind_text_origin (Diagnostics const *where)
{
  // The old pointer is saved before the new one is stored. The flag makes the handler run at a
  // normal end of the context too, not only on a throw, so nested places come back in order.
  scm_dynwind_unwind_handler (restore_text_origin,
                              const_cast<Diagnostics *> (::text_origin),
                              SCM_F_WIND_EXPLICITLY);
  ::text_origin = where;
  // The messages that markup commands give without a place go there too.
  if (where && where->origin ())
    dynwind_callback_place (where);
}

void
Text_interface::set_markup_origin (SCM markups, SCM origin)
{
  if (!can_have_origin (markups))
    return;
  if (!has_markup_origins ())
    markup_origins = scm_make_weak_key_hash_table (scm_from_int (31));
  // Keys are compared by identity: an equal copy of a markup has no place, and setting the same
  // object again replaces its place.
  scm_hashq_set_x (markup_origins, markups, origin);
}

SCM
Text_interface::markup_origin (SCM markups)
{
  if (!has_markup_origins () || !can_have_origin (markups))
    return SCM_BOOL_F;
  return scm_hashq_ref (markup_origins, markups, SCM_BOOL_F);
}

SCM
Text_interface::interpret_markup_at (Diagnostics const *where, SCM layout,
                                     SCM props, SCM markup)
{
  // A markup command may throw: the unwind handler restores the place.
  scm_dynwind_begin (static_cast<scm_t_dynwind_flags> (0));
  dynwind_text_origin (where);
  SCM const result = interpret_markup (layout, props, markup);
  scm_dynwind_end ();
  return result;
}

// Only the head of the list is looked at; the arguments are not checked against the command's
// signature.
bool
Text_interface::is_markup (SCM x)
{
  if (scm_is_string (x))
    return true;
  if (!scm_is_pair (x))
    return false;
  SCM command = scm_car (x);
  return scm_is_true (Vora::markup_command_signature (command))
         && scm_is_false (Vora::markup_list_function_p (command));
}

bool
Text_interface::is_markup_list (SCM x)
{
  return scm_is_true (Vora::markup_list_p (x));
}

SCM
Text_interface::interpret_string (SCM layout_smob, SCM props, SCM markup)
{
  Output_def *layout = vo_smob_arg<Output_def> (layout_smob, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, markup, 3);

  // Test programs of the lower layers start no fonts: they set no text.
  if (!all_fonts_global)
    return empty_stencil ();
  // Everything that can raise comes before the text is copied.
  std::string const features
    = features_string (
      chain_get (props, vo_symbol2scm ("font-features"), SCM_BOOL_F));
  Font_metric *font = select_encoded_font (layout, props);
  if (!font)
    {
      warning (_ ("no font for this text"));
      return empty_stencil ();
    }
  SCM encoding
    = chain_get (props, vo_symbol2scm ("font-encoding"), SCM_BOOL_F);
  bool const music = scm_is_true (
    scm_memq (encoding, Vora::all_music_font_encodings));
  SCM replacements
    = chain_get (props, vo_symbol2scm ("replacement-alist"), SCM_EOL);
  // Texts without replacements leave the cache alone, so they do not force a rebuild when they
  // stand between texts that share an alist.
  if (!scm_is_null (replacements)
      && !scm_is_eq (replacements, replacement_cache_alist_key))
    rebuild_replacement_cache (replacements);

  std::string text = vo_scm2string (markup);
  // Each white space byte becomes one blank. This runs before the replacing, so tabs and line
  // breaks that a replacement value brings in are kept.
  for (char &c : text)
    if (is_c_space (static_cast<unsigned char> (c)))
      c = ' ';
  if (!scm_is_null (replacements))
    replace_special_characters (text);
  return font->text_stencil (layout, text, music, features).smobbed_copy ();
}

SCM Text_interface::interpret_markup_proc;

SCM
Text_interface::interpret_markup (SCM layout, SCM props, SCM markup)
{
  // A text that the input gives at a place of its own (a header field, a
  // context setting) is said there when nothing else places it.
  if (!(::text_origin && ::text_origin->origin ()))
    if (Input const *own = unsmob<Input> (markup_origin (markup)))
      {
        // Once the new place has an origin, the nested call skips this branch and goes on to the
        // markup itself.
        Origin_diagnostics const where (own);
        return interpret_markup_at (&where, layout, props, markup);
      }
  if (scm_is_string (markup))
    {
      // Leaving here means that an empty text needs no font and gives no warning about a missing
      // one.
      if (scm_c_string_length (markup) == 0)
        return empty_stencil ();
      return interpret_string (layout, props, markup);
    }
  if (is_markup (markup))
    {
      SCM command = scm_car (markup);
      SCM args = scm_cdr (markup);
      unsigned long long const limit = markup_depth_limit ();
      scm_dynwind_begin (static_cast<scm_t_dynwind_flags> (0));
      markup_up_depth ();
      scm_dynwind_unwind_handler (markup_down_depth, nullptr,
                                  SCM_F_WIND_EXPLICITLY);
      // The count already includes this command: with a limit of 1024, the 1024th nested command
      // still runs and the 1025th is refused.
      if (::markup_depth <= limit)
        {
          SCM result
            = scm_apply_0 (command, scm_cons2 (layout, props, args));
          scm_dynwind_end ();
          return result;
        }
      // Ending the context lowers the count before the error is reported. The caller then gets an
      // empty stencil and can go on with the rest of the text.
      scm_dynwind_end ();
      non_fatal_error (_f ("Markup depth exceeds maximal value of %zu; "
                           "Markup: %s",
                           static_cast<size_t> (limit),
                           procedure_name (command).c_str ()));
      return empty_stencil ();
    }
  // Markup-list commands end up here as well, because is_markup turns them down.
  programming_error (_ ("Object is not a markup."));
  SCM port = scm_current_error_port ();
  scm_puts ("This object should be a markup: ", port);
  scm_display (markup, port);
  scm_newline (port);
  return empty_stencil ();
}

namespace
{
void
interpret_markup_init ()
{
  std::string const name
    = mangle_cxx_identifier ("Text_interface::interpret_markup");
  Text_interface::interpret_markup_proc = scm_c_define_gsubr (
    name.c_str (), 3, 0, 0,
    VO_SUBR (Text_interface::interpret_markup));
  vo_note_native_callback (Text_interface::interpret_markup_proc,
                           VO_SUBR (Text_interface::interpret_markup), 3, 0);
  vo_add_function_documentation (
    Text_interface::interpret_markup_proc, name, "",
    "Convert a text markup into a stencil.  Takes three arguments, "
    "@var{layout}, @var{props}, and @var{markup}.\n\n"
    "@var{layout} is a @code{\\layout} block; it may be obtained from a grob "
    "with @code{vo:grob-layout}.  @var{props} is an alist chain, i.e. a list "
    "of  alists.  This is typically obtained with "
    "@code{(vo:grob-alist-chain grob (vo:output-def-lookup layout "
    "'text-font-defaults))}.  @var{markup} is the markup text to be "
    "processed.");
  scm_c_export (name.c_str (), nullptr);
}

Scm_init_func_adder const interpret_markup_adder (interpret_markup_init);
} // namespace

VO_MAKE_SCHEME_CALLBACK (Text_interface, interpret_string, 3);

VO_MAKE_SCHEME_CALLBACK (Text_interface, print, 1);
SCM
Text_interface::print (SCM grob)
{
  Grob *me = vo_smob_arg<Grob> (grob, 1, __func__);
  Output_def *layout = me->layout ();
  if (!layout)
    return empty_stencil ();
  // The grob serves as the place of the text, so messages given while its text property is
  // interpreted point to it.
  return interpret_markup_at (me, layout->self_cell (),
                              Font_interface::text_font_alist_chain (me),
                              get_property (me, "text"));
}

ADD_INTERFACE (Text_interface,
               "A Scheme markup text, see @ref{Formatting text} and "
               "@ref{New markup command definition}.\n\n"
               "There are two important commands: "
               "@code{vo:text-interface::print}, which is a grob callback, "
               "and @code{vo:text-interface::interpret-markup}.",
               "baseline-skip replacement-alist text word-space "
               "text-direction flag-style ");
