# Sources of the forms area of vcl40: form text (parser layer) and the
# loader and writer of components.
target_sources(vcl40 PRIVATE
  src/forms/form_value.cpp
  src/forms/formatter.cpp
  src/forms/lexer.cpp
  src/forms/loader.cpp
  src/forms/parser.cpp
  src/forms/problem.cpp
  src/forms/property_text.cpp
  src/forms/references.cpp
  src/forms/string_literal.cpp
  src/forms/value_conversion.cpp
  src/forms/writer.cpp
)
