/*
 * Builds a small score by hand and carries it through line breaking for the tests. The constructor
 * sets up layout, score, root system and columns; a test then adds items and spanners, calls
 * process(), and finally break_at() with the break positions it wants. process() has to come
 * before break_at(), since the lines use the end and start copies that it makes of breakable
 * columns. Line k stands between the k-th and the next requested position, with no line breaking
 * algorithm involved.
 */
#include "breaking-fixture.hh"

#include "axis-group-interface.hh"
#include "column-x-positions.hh"
#include "lookup.hh"
#include "moment.hh"
#include "output-def.hh"
#include "stencil.hh"
#include "warn.hh"

Breaking_fixture::Breaking_fixture (std::vector<bool> const &breakable)
{
  SCM l = scm_c_eval_string ("(vo:make-output-def)");
  layout = unsmob<Output_def> (l);
  score = new Paper_score (layout);
  // The fixture keeps the score for the test's whole run.
  scm_permanent_object (score->unprotect_self ());
  root = new System (
    scm_c_eval_string ("(assq-ref all-grob-descriptions 'System)"));
  score->typeset_system (root);
  SCM pc = scm_c_eval_string ("(assq-ref all-grob-descriptions 'PaperColumn)");
  SCM npc = scm_c_eval_string (
    "(assq-ref all-grob-descriptions 'NonMusicalPaperColumn)");
  for (vsize i = 0; i < breakable.size (); i++)
    {
      Paper_column *c = new Paper_column (breakable[i] ? npc : pc);
      // Column i stands at moment i, so ranks and times agree in the tests.
      set_property (c, "when", Moment (int (i)).smobbed_copy ());
      if (breakable[i])
        set_property (c, "line-break-permission", vo_symbol2scm ("allow"));
      else
        set_property (c, "used", SCM_BOOL_T);
      root->typeset_grob (c);
      root->add_column (c);
      columns.push_back (c);
    }
  // Without columns the root is left unbounded, as front() and back() need a non-empty vector.
  if (!columns.empty ())
    {
      root->set_bound (LEFT, columns.front ());
      root->set_bound (RIGHT, columns.back ());
    }
}

SCM
Breaking_fixture::definition (std::string const &name,
                              std::string const &klass,
                              std::string const &extra,
                              std::string const &ifaces)
{
  std::string const iface
    = klass == "Spanner" ? "spanner-interface" : "item-interface";
  // The text is a quasiquoted list, so EXTRA may hold unquoted calls such as ,(vo:make-moment
  // 1/16), which are evaluated here. The symbol gets its is-grob? mark first.
  return scm_c_eval_string (
    ("(begin (set-object-property! '" + name + " 'is-grob? #t) `(" + extra
     + " (meta . ((name . " + name + ") (class . " + klass
     + ") (interfaces . (grob-interface " + iface + " " + ifaces + "))))))")
      .c_str ());
}

SCM
Breaking_fixture::box (double x, double width)
{
  return Lookup::round_filled_box (
           Box (Interval (x, x + width), Interval (0, 1)), 0)
    .smobbed_copy ();
}

Item *
Breaking_fixture::item (SCM props, Grob *col)
{
  Item *i = new Item (props);
  // With a null column the item belongs to the root alone.
  if (col)
    Axis_group_interface::add_element (col, i);
  Axis_group_interface::add_element (root, i);
  root->typeset_grob (i);
  return i;
}

Spanner *
Breaking_fixture::spanner (SCM props, Item *left, Item *right)
{
  Spanner *s = new Spanner (props);
  s->set_parent (root, Y);
  if (left)
    s->set_bound (LEFT, left);
  if (right)
    s->set_bound (RIGHT, right);
  root->typeset_grob (s);
  return s;
}

void
Breaking_fixture::process ()
{
  score->process ();
}

std::vector<Column_x_positions>
Breaking_fixture::lines_at (std::vector<vsize> const &positions)
{
  std::vector<long> const &bi = score->get_break_indices ();
  std::vector<Grob *> const &cols = score->get_columns ();
  std::vector<Column_x_positions> lines;
  for (vsize k = 0; k + 1 < positions.size (); k++)
    {
      Column_x_positions line;
      // POSITIONS index the break points and not the columns: with break indices {0, 2, 4}, {0, 1,
      // 2} makes one line over columns 0 to 2 and another over 2 to 4. at() throws for a position
      // past the last break point.
      long const a = bi.at (positions[k]);
      long const b = bi.at (positions[k + 1]);
      for (long i = a; i <= b; i++)
        {
          Paper_column *c = dynamic_cast<Paper_column *> (cols[i]);
          // The first column of a line is replaced by its RIGHT copy and the last by its LEFT
          // copy. Columns between have CENTER, which is zero, and stay. A column without such a
          // copy is used itself.
          Direction const side = i == a ? RIGHT : i == b ? LEFT : CENTER;
          if (side)
            if (Item *p = c->find_prebroken_piece (side))
              c = static_cast<Paper_column *> (p);
          line.cols_.push_back (c);
          line.config_.push_back (2.0 * (i - a));
        }
      lines.push_back (line);
    }
  return lines;
}

SCM
Breaking_fixture::break_at (std::vector<vsize> const &positions)
{
  // The pieces have to exist before links can be redirected to them, and the paper systems are
  // drawn from the redirected links.
  root->break_into_pieces (lines_at (positions));
  root->do_break_substitution_and_fixup_refpoints ();
  return root->get_paper_systems ();
}

System *
Breaking_fixture::line (vsize i) const
{
  SCM lines = root->get_broken_system_grobs ();
  // Running past the last line ends the loop early, and the result is then null.
  for (; i && scm_is_pair (lines); i--)
    lines = scm_cdr (lines);
  return scm_is_pair (lines) ? unsmob<System> (scm_car (lines)) : nullptr;
}

int
count_in (std::string const &text, std::string const &what)
{
  int n = 0;
  // The search goes on one character after each hit, so overlapping occurrences count separately.
  for (size_t p = text.find (what); p != std::string::npos;
       p = text.find (what, p + 1))
    n++;
  return n;
}
