#pragma once
// A corpus of Persian sentences for the text benchmarks, made deterministically from a list
// of common words: the same sentences on every run and every machine.

#include <cstddef>
#include <string>
#include <vector>

// UTF-8 sentences, one per entry, with at least minWords words in all. Some sentences hold
// a number, a Latin word, a comma or a vowel mark, as game texts do.
std::vector<std::string> PersianCorpus(std::size_t minWords);
