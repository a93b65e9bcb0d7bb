#!/usr/bin/env python3
"""Runs every real-window test file of this folder (test_*.py) as one run with one total."""
import glob
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import test_window as tw  # noqa: E402

for path in sorted(glob.glob(os.path.join(HERE, "test_*.py"))):
    importlib.import_module(os.path.splitext(os.path.basename(path))[0])

if __name__ == "__main__":
    tw.main()
