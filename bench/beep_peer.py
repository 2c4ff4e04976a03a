"""The Beep exchange written plainly with python3-serial: the yardstick that
beep_bench sets beside the terminal.

  beep_peer.py DEVICE N     N exchanges in one process; prints the median
                            milliseconds of one exchange
  beep_peer.py DEVICE       one exchange, as one call of the command-line tool
                            makes it; exit code 0 when the reply came whole
"""
import statistics
import sys
import time

import serial

BEEP = bytes.fromhex("02AA1E48001C033104")


def exchange(port):
    port.write(BEEP)
    header = port.read(4)
    if len(header) < 4:
        return False
    length = 256 if header[3] == 255 else header[3]
    return len(port.read(length + 4)) == length + 4


def main():
    port = serial.Serial(sys.argv[1], 19200, timeout=1)
    if len(sys.argv) < 3:
        sys.exit(0 if exchange(port) else 1)
    times = []
    for _ in range(int(sys.argv[2])):
        start = time.perf_counter()
        if not exchange(port):
            sys.exit(1)
        times.append((time.perf_counter() - start) * 1000)
    print(f"{statistics.median(times):.3f}")


main()
