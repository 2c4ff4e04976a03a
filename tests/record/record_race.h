#pragma once
#include <map>
#include <string>

// Two stations, two processes, the same serial numbers at the same moment,
// against the record the environment names. Returns how many stations got
// each number ("ganhou" lines), or an empty map with `failure` set.
std::map<int, int> RaceTwoStations(int first, int count, std::string& failure);
