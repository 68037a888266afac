# Doxygen input filter: the library's headers explain themselves in // comments, which Doxygen
# would skip. The comment block that opens a file becomes the file's description, and every
# other whole-line // comment the description of what follows it, as the headers are written.
BEGIN { opening = 1 }
opening && /^[ \t]*\/\/ / {
  if (!started) { print "/// \\file"; started = 1 }
  sub(/\/\/ /, "/// ")
  print
  next
}
opening && /^[ \t]*\/\/$/ { print "///"; next }
{ opening = 0 }
/^[ \t]*\/\/ / { sub(/\/\/ /, "/// ") }
/^[ \t]*\/\/$/ { sub(/\/\//, "///") }
{ print }
